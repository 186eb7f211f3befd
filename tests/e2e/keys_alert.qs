# scenario: status500
# The no-network alert by keys: its title is said for a screen reader, the focus goes to its Retry button
# and not to the title's buttons under it, and Return retries as a tap does.
wait-until-active AlertNetwork 10
wait 1
expect-announced No Network Connection
expect-log-count HTTP 500 3
key Tab
expect-focused RetryButton
key Tab
expect-focused RetryButton
key Return
wait 3
expect-log-count HTTP 500 6
expect-active AlertNetwork true
