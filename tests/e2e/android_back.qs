# options: --platform android
# On Android the back key quits at once, also in a match while a pair is being compared (the process lock
# set), and the quit clean-up removes the share picture from the temporary cache folder.
wait-until-active StartButton 10
# A share picture in the cache folder, as an earlier share would have left it on an iPhone.
screenshot data/android/cache/screenshotR.png
expect-file data/android/cache/screenshotR.png true
wait 0.5
tap StartButton
wait-until-active ModeBtn0 5
wait 2.5
tap ModeBtn0
wait-until-active GameScene0(Clone) 1
wait 1
tap-pair
back
expect-quit 0.1
expect-log Back key: quitting
expect-file data/android/cache/screenshotR.png false
