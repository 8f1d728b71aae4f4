target_sources(quorvane_app PRIVATE
  PasteboardMonitor/CaptureFollowUps.h
  PasteboardMonitor/PasteboardMonitor.h PasteboardMonitor/PasteboardMonitor.cpp
)
