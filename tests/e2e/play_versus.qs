# The two-sided game: a pair counts for the side whose turn it is and plays again, a miss passes the
# turn, all 18 pairs end it, and neither a best time nor the collection is touched.
wait-until-active StartButton 10
wait 0.5
tap StartButton
wait-until-active ModeBtn2 5
wait 2.5
tap ModeBtn2
wait-until-active GameScene2(Clone) 1
wait 1
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
expect-number GameScene2(Clone)/Menus/Versus/TaviDig 5
expect-number GameScene2(Clone)/Menus/Versus/TomuDig 0
tap-miss
wait 3
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
expect-number GameScene2(Clone)/Menus/Versus/TaviDig 5
expect-number GameScene2(Clone)/Menus/Versus/TomuDig 5
tap-miss
wait 3
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
expect-number GameScene2(Clone)/Menus/Versus/TaviDig 10
expect-number GameScene2(Clone)/Menus/Versus/TomuDig 5
tap-miss
wait 3
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
wait-until-active ResultScene(Clone) 6
expect-active GameScene2(Clone) false
expect-shown ResultScene(Clone)/ScrBoards/Versus true
expect-shown ResultScene(Clone)/ScrBoards/Solo false
expect-number ResultScene(Clone)/ScrBoards/Versus/TaviDigObj 10
expect-number ResultScene(Clone)/ScrBoards/Versus/TomuDigObj 8
expect-setting recBestScr0 = 9999
expect-setting recBestScr1 = 9999
expect-collected-count 0
screenshot versus.png
