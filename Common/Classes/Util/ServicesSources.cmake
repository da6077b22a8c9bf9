# Free helpers of the shared services: sprite-image setters, tile-map geometry and map pan and zoom
# (appended to morvel_util).
target_sources(morvel_util PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Scroller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TileMapGeometry.cpp
)
target_link_libraries(morvel_util PUBLIC engine_scene engine_sprites engine_controls engine_tilemap)
