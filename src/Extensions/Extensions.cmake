# Shared text, date, URL, hashing and main-thread helpers, and the pasteboard type identifiers.
target_sources(quorvane_store PRIVATE
  Extensions/AppVersion.h Extensions/AppVersion.cpp
  Extensions/DataHashing.h Extensions/DataHashing.cpp
  Extensions/DateText.h Extensions/DateText.cpp
  Extensions/DisplayHost.h Extensions/DisplayHost.cpp
  Extensions/DynamicTypeIdentifier.h Extensions/DynamicTypeIdentifier.cpp
  Extensions/FourCharCode.h Extensions/FourCharCode.cpp
  Extensions/LenientURL.h Extensions/LenientURL.cpp
  Extensions/MainThread.h Extensions/MainThread.cpp
  Extensions/SettingsFileKeys.h
  Extensions/PasteboardType.h Extensions/PasteboardType.cpp
  Extensions/SearchTokens.h Extensions/SearchTokens.cpp
)

set(QUORVANE_BUILD_NUMBER "1" CACHE STRING "Build number reported beside the version")
set_property(SOURCE Extensions/AppVersion.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  "QUORVANE_VERSION=\"${PROJECT_VERSION}\"" "QUORVANE_BUILD=\"${QUORVANE_BUILD_NUMBER}\"")
