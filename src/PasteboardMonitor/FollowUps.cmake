# What the capture starts after storing a new copy: text recognition of images and link previews.
target_sources(quorvane_app PRIVATE
  PasteboardMonitor/CaptureFollowUps.h
  PasteboardMonitor/ImageExtractor.h PasteboardMonitor/ImageExtractor.cpp
  PasteboardMonitor/LinkFetcher.h PasteboardMonitor/LinkFetcher.cpp
  PasteboardMonitor/EnrichmentFollowUps.h PasteboardMonitor/EnrichmentFollowUps.cpp
)
