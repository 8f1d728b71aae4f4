target_sources(quorvane_store PRIVATE
  Extensions/PasteboardAccess.h Extensions/PasteboardAccess.cpp
  Extensions/PasteboardBackup.h Extensions/PasteboardBackup.cpp
)
