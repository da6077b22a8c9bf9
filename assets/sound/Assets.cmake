# The sound list, copied as is: assets/sound/soundlist.json -> common/sound/soundlist.json.
morvel_copy_assets(NAME morvel_assets_sound DEST common/sound FILES sound/soundlist.json)
