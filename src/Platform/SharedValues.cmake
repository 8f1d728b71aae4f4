# Shared values, the observation loop, error reporting and the application logger.
target_sources(quorvane_platform PRIVATE
  Platform/SourceLine.h Platform/SourceLine.cpp
  Platform/CancellationError.h
  Platform/ErrorReporting.h Platform/ErrorReporting.cpp
  Platform/ObservationToken.h Platform/ObservationToken.cpp
  Platform/ObservationRegistrar.h Platform/ObservationRegistrar.cpp
  Platform/ObservationLoop.h Platform/ObservationLoop.cpp
  Platform/ObservedValue.h
  Platform/SharedValueTraits.h Platform/SharedValueTraits.cpp
  Platform/SharedKey.h
  Platform/SharedValueStore.h Platform/SharedValueStore.cpp
  Platform/Shared.h
  Platform/AppLogger.h Platform/AppLogger.cpp
)
