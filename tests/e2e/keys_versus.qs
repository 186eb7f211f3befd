# The two-sided game on 36 cards from the title to the result with a game controller's buttons alone: the
# pad moves the focus, A taps; a miss passes the turn, which is said for a screen reader.
# options: --lang ja
wait-until-active StartButton 10
wait 0.5
button DpadDown
button A
wait-until-active ModeBtn2 5
wait 2.5
button DpadDown
button DpadDown
expect-focused ModeBtn2
button A
wait-until-active GameScene2(Clone) 1
wait 1
expect-focused Card00
key-pair
wait 2.5
expect-announced ペア!
key-miss
wait 3
expect-announced トムのばん
expect-number GameScene2(Clone)/Menus/Versus/TaviDig 1
key-pair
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
wait 2.5
key-pair
wait-until-active ResultScene(Clone) 6
expect-number ResultScene(Clone)/ScrBoards/Versus/TaviDigObj 1
expect-number ResultScene(Clone)/ScrBoards/Versus/TomuDigObj 17
expect-announced タヴィ 1ペア, トム 17ペア
expect-setting recBestScr0 = 9999
wait 1
button A
wait 0.5
expect-focused BackBtn
button A
wait 0.5
expect-active ResultScene(Clone) false
expect-focused ModeBtn2
