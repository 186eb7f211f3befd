# Paced as the window is: a frame only when something is due, and screenshots of the frame last drawn.
# Every way back to the start menu (how-to, collection, a game) leaves the start menu on screen, as it was
# before, and each screen left waiting for a tap draws no more frames than it needs.
# options: --pace host
wait-until-active StartButton 10
wait 3
expect-frames-at-most 3 60
tap StartButton
wait-until-active ModeBtn0 5
wait 3
screenshot menu.png
expect-frames-at-most 3 60
tap HowtoBtn
wait 2
expect-screen-fresh
expect-frames-at-most 3 60
tap BackBtn
wait 10
expect-active HowtoScene(Clone) false
expect-screen-fresh
expect-screen-like menu.png
tap ClctBtn
wait 2
expect-screen-fresh
expect-frames-at-most 3 60
tap BackBtn
wait 10
expect-active ClctScene(Clone) false
expect-screen-fresh
expect-screen-like menu.png
# The two-sided board shows no clock: it sleeps until a tap.
tap ModeBtn2
wait 3
expect-screen-fresh
expect-frames-at-most 3 60
tap BackBtn
wait 10
expect-active GameScene2(Clone) false
expect-screen-fresh
expect-screen-like menu.png
# A solo board draws the clock's seconds: one frame a second.
tap ModeBtn0
wait 3
expect-frames-at-most 62 60
expect-screen-fresh
tap BackBtn
wait 10
expect-active GameScene0(Clone) false
expect-screen-fresh
expect-screen-like menu.png
screenshot menu-after.png
