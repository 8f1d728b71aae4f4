# The SQLite access layer: connections, statements, the query builder, pooled and in-memory databases,
# migrations and observed queries.
target_sources(quorvane_platform PRIVATE
  Platform/Database/Assignment.h
  Platform/Database/Column.h Platform/Database/Column.cpp
  Platform/Database/Configuration.h
  Platform/Database/Connection.h Platform/Database/Connection.cpp
  Platform/Database/ConnectionLease.h Platform/Database/ConnectionLease.cpp
  Platform/Database/Database.h Platform/Database/Database.cpp
  Platform/Database/DatabaseError.h Platform/Database/DatabaseError.cpp
  Platform/Database/DatabaseObservation.h Platform/Database/DatabaseObservation.cpp
  Platform/Database/DatabasePool.h Platform/Database/DatabasePool.cpp
  Platform/Database/DatabaseQueue.h Platform/Database/DatabaseQueue.cpp
  Platform/Database/DatabaseWriter.h Platform/Database/DatabaseWriter.cpp
  Platform/Database/DefaultDatabase.h Platform/Database/DefaultDatabase.cpp
  Platform/Database/Migrator.h Platform/Database/Migrator.cpp
  Platform/Database/ObservationRegistry.h Platform/Database/ObservationRegistry.cpp
  Platform/Database/ObservationState.h Platform/Database/ObservationState.cpp
  Platform/Database/Ordering.h
  Platform/Database/Request.h Platform/Database/Request.cpp
  Platform/Database/Row.h Platform/Database/Row.cpp
  Platform/Database/SerializedConnection.h Platform/Database/SerializedConnection.cpp
  Platform/Database/SqlExpression.h Platform/Database/SqlExpression.cpp
  Platform/Database/SqlStatement.h
  Platform/Database/SqlValue.h
  Platform/Database/Statement.h Platform/Database/Statement.cpp
  Platform/Database/TableDescription.h
  Platform/Database/Transaction.h Platform/Database/Transaction.cpp
  Platform/Database/WorkerPool.h Platform/Database/WorkerPool.cpp
)
