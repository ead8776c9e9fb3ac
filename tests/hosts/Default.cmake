# The default sweep.
