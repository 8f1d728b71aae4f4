# What the lists and text expansion do with chosen snippets: select, pasteboard writes, drags, sharing and
# the database writes.
target_sources(quorvane_store PRIVATE
  Store/Snippet/SnippetActions.h Store/Snippet/SnippetActions.cpp
)
