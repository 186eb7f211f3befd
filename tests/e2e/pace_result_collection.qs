# Paced as the window is (a frame only when something is due, screenshots of the frame last drawn): a
# finished 8-card game's result sleeps while it waits, and its collection button leaves the collection on
# screen, not the result; the collection's Back leaves the start menu.
# options: --pace host
wait-until-active StartButton 10
wait 0.5
tap StartButton
wait-until-active ModeBtn0 5
wait 2.5
tap ModeBtn0
wait 1
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait-until-active ResultScene(Clone) 6
wait 1
expect-active AdInterstitial true
tap AdCloseBtn
wait 3
expect-screen-fresh
expect-frames-at-most 3 60
tap ClctBtn
wait 10
expect-active ResultScene(Clone) false
expect-active ClctScene(Clone) true
expect-screen-fresh
screenshot collection.png
tap BackBtn
wait 10
expect-active ClctScene(Clone) false
expect-screen-fresh
screenshot menu.png
