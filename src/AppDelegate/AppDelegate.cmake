target_sources(quorvane_app PRIVATE
  WindowController/PlaceholderMainWindow.h WindowController/PlaceholderMainWindow.cpp
)
include(AppDelegate/App.cmake OPTIONAL)
