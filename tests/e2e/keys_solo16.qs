# The 16-card game from the title to the result with the keyboard alone: Tab and the arrows reach the
# second mode button, every card is turned with arrows and Return, Escape leaves the result.
wait-until-active StartButton 10
wait 0.5
key Tab
key Return
wait-until-active ModeBtn1 5
wait 2.5
key Down
expect-focused ModeBtn1
key Up
expect-focused ModeBtn0
key Tab
expect-focused ModeBtn1
key Space
wait-until-active GameScene1(Clone) 1
wait 1
expect-focused Card00
key-pair
wait 2.5
key-pair
wait 2.5
key-pair
wait 2.5
key-miss
wait 2.5
key-pair
wait 2.5
key-pair
wait 2.5
key-pair
wait 2.5
key-pair
wait 2.5
key-pair
wait-until-active ResultScene(Clone) 6
expect-setting recBestScr1 < 9999
expect-announced cleared in
wait 1
key Return
expect-active AdInterstitial false
wait 0.5
expect-focused BackBtn
key Return
wait 0.5
expect-active ResultScene(Clone) false
expect-focused ModeBtn1
