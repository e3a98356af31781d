set(VOSKARA_LAYERS base mid top)
set(VOSKARA_LAYER_EXCEPTIONS mid>top)
