// The signed-in user's home and the pages around it: dashboard, archive, all sessions, upload, profile.
export { DashboardPage } from './pages/DashboardPage'
export { SessionsAllPage } from './pages/SessionsAllPage'
export { UploadPage } from './pages/UploadPage'
export { ProfilePage } from './pages/ProfilePage'
export { ArchivePage } from './archive/ArchivePage'
export { DashboardHome, type DashboardHomeProps } from './home/DashboardHome'
