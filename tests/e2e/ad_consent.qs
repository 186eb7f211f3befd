# options: --config @E2E_DIR@/consent_required.json
# When consent is required the form comes first; agreeing starts the ads and then offers the start button,
# and the banner stays at the bottom over the start menu.
wait-until-active ConsentForm 10
expect-active StartButton false
expect-active AdBanner false
screenshot consent_form.png
tap ConsentAgreeBtn
wait-until-active StartButton 10
expect-active ConsentForm false
wait-until-active AdBanner 5
expect-log SdkInitializationCompletedEvent
wait 0.5
tap StartButton
wait-until-active ModeBtn0 5
wait 2.5
expect-active AdBanner true
screenshot banner_start_menu.png
