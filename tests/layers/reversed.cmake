set(VOSKARA_LAYERS top mid base)
set(VOSKARA_LAYER_EXCEPTIONS mid>top)
