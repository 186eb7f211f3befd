# The 8-card game from the title to the result and back with the keyboard alone: the first key shows the
# focus on the start button, Return starts; the start menu opens on its first mode button, the board on
# its first face-down card, and every card is turned with arrows and Return.
wait-until-active StartButton 10
wait 0.5
key Down
expect-focused StartButton
key Return
wait-until-active ModeBtn0 5
wait 2.5
expect-focused ModeBtn0
key Return
wait-until-active GameScene0(Clone) 1
wait 1
expect-focused Card00
key-miss
wait 2.5
expect-announced not a pair
key-pair
wait 2.5
expect-announced pair!
expect-number GameScene0(Clone)/Menus/Solo/Find0* 1
key-pair
wait 2.5
key-pair
wait 2.5
key-pair
wait-until-active ResultScene(Clone) 6
expect-announced cleared in
expect-announced new record!
expect-setting recBestScr0 < 9999
wait 1
expect-focused AdCloseBtn
key Return
expect-active AdInterstitial false
wait 0.5
expect-focused BackBtn
screenshot keys-result.png
# The share sheet opens on its close button, which closes it, and the focus is back on the share button.
key Up
expect-focused ShareBtn
key Return
wait 1
expect-focused ShareSheetClose
key Return
wait 0.5
expect-focused ShareBtn
key Down
expect-focused ClctBtn
key Left
expect-focused BackBtn
key Return
wait 0.5
expect-active ResultScene(Clone) false
expect-focused ModeBtn0
