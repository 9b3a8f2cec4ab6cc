// The captioner's live sessions: the caption room with its chats, the captioner page and
// workspace, the guest page, the caption review and the note-taker's dashboard.
export { CaptionerPage } from './page/CaptionerPage'
export { CaptionerReviewPage } from './review/CaptionerReviewPage'
export { GuestCaptionPage } from './guest/GuestCaptionPage'
export { NoteTakerDashboardPage } from './notetaker/NoteTakerDashboardPage'
