# The clipboard: item data, the interface with its X11 and in-memory implementations, the translation
# between stored type identifiers and X11 targets, and the type registry.
target_sources(quorvane_platform PRIVATE
  Platform/PasteboardItemData.h Platform/PasteboardItemData.cpp
  Platform/Pasteboard.h
  Platform/FakePasteboard.h Platform/FakePasteboard.cpp
  Platform/PasteboardTypeMap.h Platform/PasteboardTypeMap.cpp
  Platform/MimeDataPasteboard.h Platform/MimeDataPasteboard.cpp
  Platform/X11SelectionReader.h Platform/X11SelectionReader.cpp
  Platform/X11Pasteboard.h Platform/X11Pasteboard.cpp
  Platform/TypeRegistry.h Platform/TypeRegistry.cpp
)
