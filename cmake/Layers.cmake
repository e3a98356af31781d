# The folders of src/, lowest first. A file may include only from its own folder or from one
# listed before it, so every arrow between folders points down and none can close a circle.
# The platform's folders are the engine every game folder stands on (base, the result type of
# every fallible call, below them all); the few folders that serve the whole game (texts, the
# look, the device, small helpers) come next; core is the wallet, the saved values and the
# formats; the features follow, each above those it uses: the ad service first, since nearly
# every feature shows videos, then the gun screen, the rewards around it, progression (which
# resets them) and the tutorial (which points at all of them); then the scenes that put the
# features together, and the program.
set(VOSKARA_LAYERS
    platform/base
    platform/log
    platform/culture
    platform/prefs
    platform/engine
    platform/ui
    platform/anim
    platform/view3d
    platform/physics
    platform/render
    platform/tween
    platform/audio
    platform/web
    platform/sdk
    localization
    look
    device
    util
    core
    services
    guns
    rewards/offline
    rewards/gallery
    rewards/flybox
    rewards/spin
    rewards/daily
    rewards/prompts
    progression
    tutorial
    scenes
    app)

# Includes allowed to point up, as "from>to"; none is left. An edge that is not here fails the
# check, and so does an entry whose edge is gone.
set(VOSKARA_LAYER_EXCEPTIONS)
