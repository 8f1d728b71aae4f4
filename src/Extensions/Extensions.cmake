# Filled in by the shared helpers.
