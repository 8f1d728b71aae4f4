target_sources(quorvane_store PRIVATE
  Store/UUIDText.h Store/UUIDText.cpp
)
include(Store/Records.cmake OPTIONAL)
include(Store/Actions.cmake OPTIONAL)
include(Extensions/Extensions.cmake OPTIONAL)
include(Extensions/Graphics.cmake OPTIONAL)
include(Extensions/PasteboardAccess.cmake OPTIONAL)
include(ColorCode/ColorCode.cmake OPTIONAL)
include(Settings/SettingsValues.cmake OPTIONAL)
include(Store/SnippetActions.cmake OPTIONAL)
