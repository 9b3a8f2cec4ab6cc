export const offline = {
  message: "You're offline. Some features may not be available until you reconnect.",
  reconnected: "You're back online!",
}
