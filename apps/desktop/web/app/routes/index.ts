export { appRouter, createAppRouter, magicLinkRoute, routeTree } from './routeTree'
export { RootLayout } from './RootLayout'
export { authenticatedGuard, guestGuard, instructorGuard } from './guards'
export { textSearchParams } from './searchParams'
