import { createRootRoute, createRoute, createRouter, Outlet } from '@tanstack/react-router'
import { FolderDetailPage, FoldersPage, SharedFoldersPage } from '../../folders'
import { AuthenticatedLayout } from '../../shell'
import { LoginPage, MagicLinkPage, SignUpPage, WelcomePage } from '../../auth'
import { RecoveryPage } from '../../uploads'
import { ArchivePage, DashboardPage, ProfilePage, SessionsAllPage, UploadPage } from '../../dashboard'
import { authenticatedGuard, guestGuard, instructorGuard } from './guards'
import { RecordPage, ScreenRecordPage } from '../../recording'
import { PopoutPanelPage, SessionPage } from '../../viewer'
import { InstructorPodiumPage } from '../../podium'
import { RootLayout } from './RootLayout'
import { CaptionerPage, CaptionerReviewPage, GuestCaptionPage, NoteTakerDashboardPage } from '../../captioner'
import { textSearchParams } from './searchParams'

const rootRoute = createRootRoute({ component: RootLayout })

const guestRoute = createRoute({
  getParentRoute: () => rootRoute,
  id: 'guest',
  beforeLoad: guestGuard,
  component: Outlet,
})

const authenticatedRoute = createRoute({
  getParentRoute: () => rootRoute,
  id: 'authenticated',
  beforeLoad: authenticatedGuard,
  component: AuthenticatedLayout,
})

const welcomeRoute = createRoute({ getParentRoute: () => guestRoute, path: '/', component: WelcomePage })
const loginRoute = createRoute({ getParentRoute: () => guestRoute, path: '/login', component: LoginPage })
const signUpRoute = createRoute({ getParentRoute: () => guestRoute, path: '/signup', component: SignUpPage })
export const magicLinkRoute = createRoute({
  getParentRoute: () => guestRoute,
  path: '/magic-link',
  validateSearch: textSearchParams('email'),
  component: MagicLinkPage,
})

function builtPage<const P extends string>(path: P, component: () => React.ReactNode) {
  return createRoute({ getParentRoute: () => authenticatedRoute, path, component })
}

const dashboardRoute = builtPage('/dashboard', DashboardPage)
const folderDetailRoute = createRoute({
  getParentRoute: () => authenticatedRoute,
  path: '/folder/$folderId',
  component: function FolderDetailRoute() {
    const { folderId } = folderDetailRoute.useParams()
    return <FolderDetailPage folderId={folderId} />
  },
})
const profileRoute = builtPage('/profile', ProfilePage)
const archiveRoute = builtPage('/archive', ArchivePage)
const recordRoute = createRoute({
  getParentRoute: () => authenticatedRoute,
  path: '/record',
  validateSearch: textSearchParams('recover', 'folderId'),
  component: RecordPage,
})
const uploadRoute = builtPage('/upload', UploadPage)
const sessionRoute = builtPage('/session/$sessionId', SessionPage)
const screenRecordRoute = builtPage('/screen-record', ScreenRecordPage)
const recoveryRoute = builtPage('/recovery', RecoveryPage)
const noteTakerDashboardRoute = builtPage('/notetaker-dashboard', NoteTakerDashboardPage)
const foldersRoute = builtPage('/folders', FoldersPage)
const sessionsRoute = builtPage('/sessions', SessionsAllPage)
const sharedFoldersRoute = builtPage('/shared-folders', SharedFoldersPage)
const instructorPodiumRoute = createRoute({
  getParentRoute: () => authenticatedRoute,
  path: '/instructorpodium',
  validateSearch: textSearchParams('sharedfolder', 'resume'),
  beforeLoad: instructorGuard,
  component: InstructorPodiumPage,
})
const captionerRoute = createRoute({
  getParentRoute: () => authenticatedRoute,
  path: '/captioner/$sessionId',
  component: function CaptionerRoute() {
    const { sessionId } = captionerRoute.useParams()
    return <CaptionerPage key={sessionId} sessionId={sessionId} />
  },
})
const captionerReviewRoute = createRoute({
  getParentRoute: () => authenticatedRoute,
  path: '/captioner/$sessionId/review',
  component: function CaptionerReviewRoute() {
    const { sessionId } = captionerReviewRoute.useParams()
    return <CaptionerReviewPage key={sessionId} sessionId={sessionId} />
  },
})

const guestCaptionRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: '/join/$sessionId',
  component: function GuestCaptionRoute() {
    const { sessionId } = guestCaptionRoute.useParams()
    return <GuestCaptionPage key={sessionId} sessionId={sessionId} />
  },
})
const popoutPanelRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: '/popout/$sessionId/$panelId',
  beforeLoad: authenticatedGuard,
  component: PopoutPanelPage,
})

export const routeTree = rootRoute.addChildren([
  guestRoute.addChildren([welcomeRoute, loginRoute, signUpRoute, magicLinkRoute]),
  authenticatedRoute.addChildren([
    dashboardRoute,
    folderDetailRoute,
    profileRoute,
    archiveRoute,
    recordRoute,
    uploadRoute,
    sessionRoute,
    screenRecordRoute,
    recoveryRoute,
    noteTakerDashboardRoute,
    foldersRoute,
    sessionsRoute,
    sharedFoldersRoute,
    instructorPodiumRoute,
    captionerRoute,
    captionerReviewRoute,
  ]),
  guestCaptionRoute,
  popoutPanelRoute,
])

export function createAppRouter(options: { history?: Parameters<typeof createRouter>[0]['history'] } = {}) {
  return createRouter({ routeTree, ...options })
}

export const appRouter = createAppRouter()

declare module '@tanstack/react-router' {
  interface Register {
    router: typeof appRouter
  }
}
