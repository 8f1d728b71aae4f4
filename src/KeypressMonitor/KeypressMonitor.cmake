# Text expansion: the key monitor's abbreviation buffer, the expansion through the clipboard and the
# synthetic keystrokes that erase and paste.
target_sources(quorvane_app PRIVATE
  KeypressMonitor/Scheduler.h
  KeypressMonitor/EventLoopScheduler.h KeypressMonitor/EventLoopScheduler.cpp
  KeypressMonitor/ManualScheduler.h KeypressMonitor/ManualScheduler.cpp
  KeypressMonitor/KeyboardSimulator.h KeypressMonitor/KeyboardSimulator.cpp
  KeypressMonitor/KeypressMonitor.h KeypressMonitor/KeypressMonitor.cpp
)
