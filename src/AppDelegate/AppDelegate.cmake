include(AppDelegate/App.cmake OPTIONAL)
include(PasteboardMonitor/PasteboardMonitor.cmake OPTIONAL)
include(AppDelegate/Delegate.cmake OPTIONAL)
