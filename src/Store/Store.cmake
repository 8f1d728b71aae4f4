target_sources(quorvane_store PRIVATE
  Store/UUIDText.h Store/UUIDText.cpp
)
include(Store/Records.cmake OPTIONAL)
include(Store/Actions.cmake OPTIONAL)
