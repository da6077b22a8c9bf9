# The layout of the multiplayer waiting room (written by tools/gen_room_layouts.py), copied as is:
# assets/ccbi/Room/*.ccbi -> common/ccbi/.
include_guard(GLOBAL)
morvel_copy_assets(NAME morvel_assets_room DEST common/ccbi FILES ccbi/Room/GameRoomUI.ccbi ccbi/Room/GameRoomUIBubble.ccbi
  ccbi/Room/GameRoomUIItem.ccbi ccbi/Room/InviteFriendButton.ccbi ccbi/Room/InviteFriendUI.ccbi)
