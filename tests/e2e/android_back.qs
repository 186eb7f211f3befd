# options: --platform android
# On Android the back key quits at once, with the quit clean-up.
wait-until-active StartButton 10
back
