// The captioner's live sessions: the caption room with its chats, the captioner page and
// workspace, the guest page and the note-taker's home.
export { CaptionerPage } from './page/CaptionerPage'
export { GuestCaptionPage } from './guest/GuestCaptionPage'
export { NoteTakerHomePage } from './home/NoteTakerHomePage'
