# The platform stand-ins. Each facility keeps its own source list in a fragment beside its code.
target_sources(quorvane_platform PRIVATE
  Platform/Logging.h Platform/Logging.cpp
  Platform/AppPaths.h Platform/AppPaths.cpp
  Platform/NotificationCenter.h Platform/NotificationCenter.cpp
)
include(Platform/Database/Database.cmake OPTIONAL)
include(Platform/SharedValues.cmake OPTIONAL)
include(Platform/Pasteboard.cmake OPTIONAL)
include(Platform/Workspace.cmake OPTIONAL)
include(Platform/RichText.cmake OPTIONAL)
include(Platform/Keyboard.cmake OPTIONAL)
include(Platform/TextRecognition.cmake OPTIONAL)
include(Platform/LinkMetadata.cmake OPTIONAL)
include(Platform/Desktop.cmake OPTIONAL)
