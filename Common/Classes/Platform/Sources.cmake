# The JNI bridge: the records of the Java bridge objects and the calls into Java, the web view, the store
# controller, and the hand-over of Java callbacks to the GL thread. Needs only the JDK's jni.h.
add_library(morvel_platform STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GLThreadTasks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InAppPurchaseController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JavaBridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JavaCalls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QXWebView.cpp
)
target_include_directories(morvel_platform PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_platform PUBLIC morvel_flags engine_base engine_jni engine_scene)
