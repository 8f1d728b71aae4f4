# Filled in by the colour-code module.
