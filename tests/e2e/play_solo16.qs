# options: --screen 1080x2340
# The 16-card game on a tall phone, played to its clear: the pair counter counts to 8, the best time of
# mode 1 is stored and the eight dealt faces are collected.
wait-until-active StartButton 10
wait 0.5
tap StartButton
wait-until-active ModeBtn1 5
wait 2.5
tap ModeBtn1
wait-until-active GameScene1(Clone) 1
wait 1
tap-pair
wait 2.5
tap-pair
wait 2.5
expect-number GameScene1(Clone)/Menus/Solo/Find0* 2
tap-miss
wait 2.5
expect-number GameScene1(Clone)/Menus/Solo/Find0* 2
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
expect-number GameScene1(Clone)/Menus/Solo/Find0* 7
tap-pair
wait-until-active ResultScene(Clone) 6
expect-active GameScene1(Clone) false
expect-setting recBestScr1 < 9999
expect-setting recBestScr0 = 9999
expect-shown ResultScene(Clone)/ScrBoards/Solo/NewRec true
expect-number ResultScene(Clone)/ScrBoards/Solo/ScrDigs 23
expect-number ResultScene(Clone)/ScrBoards/Solo/BestDigs 23
expect-dealt-collected
expect-collected-count 8
screenshot result16.png
