// The program's release notes, newest first. Only what the program does is written here.
export const releaseNotesMarkdown = `# What's New in Talvane

---

## Unreleased

### Improvements

- Nothing yet.

---

## v0.1.0 - December 16, 2026

### New Features

- **Recording** - Record the microphone from the record page, pause and resume, take bookmarks while you record and keep recording while you move between pages. Slides can sit beside the recording, converted to PDF by the server where it can run its converter.
- **Screen recording** - In the desktop app, record a screen or a window together with the microphone and the system's sound.
- **Live captions** - Watch captions appear while you record, from the local server's offline speech recogniser (US English).
- **Captioning live sessions** - As the captioner of a booked session, record it, correct its live captions as they come and chat with the guests who follow them by link in a browser, then submit it with its audio; review a submitted session's captions, audio and chats afterwards.
- **Note-taker dashboard** - Note-takers see the sessions assigned to them and their live sessions, retry a live session whose upload failed, and open a session by its id.
- **Instructor podium** - Instructors pick a teaching room's podium, watch its camera preview, start, pause, resume and end its recording, or take a busy podium over; the recording becomes a transcribed session. The local server's podiums are simulated.
- **Nothing recorded is lost** - Every recording is kept on this device while it is made and until its upload completes; the Recovery page uploads or discards what was left behind.
- **Uploads** - Upload audio, video and documents from disk; each becomes a session of its own and is transcribed by the server. Attach supplementary files to a session, with HEIC photos turned into JPEG first.
- **Session viewer** - Study a session through its transcript, a waveform with bookmarks, the video with captions, its details and quiz, in panels you can resize, move and save as your layout.
- **Pop-out panels** - In the desktop app, move a panel into a window of its own; it follows the main window's playback.
- **Notes** - Write personal notes beside the transcript with formulas, images and links, together with others on the same session.
- **Writing tools** - Select text to look a word up, proofread, simplify or rewrite it. Definitions come from WordNet, proofreading from Hunspell's suggestions, and the rewrites from rules, not a language model.
- **Exports** - Save notes and transcripts as DOCX and PDF, and transcripts as TXT.
- **Reading voices** - Have a session read aloud in one of the server's flite and espeak-ng voices, with the transcript following the voice; listen to a sample of each voice before you choose.
- **Study assistant** - Talk or type with the study assistant about a session; it answers from the session's own words (its transcript, abstract and quiz, with WordNet for meanings).
- **Folders and sharing** - Organise sessions into folders, share a folder with students one by one or from an .xlsx spreadsheet, and find folders shared with you on the dashboard.
- **Archive** - Archive sessions and folders and restore them from the archive, alone or several at once.
- **Professional notes** - Order professional notes for a session with a turnaround and a price; nothing takes payment here.
- **Settings** - Change your country and password, the theme, the display language (eight languages), the date format, the text size and the bullet style, and choose the reading voice for each display language.
- **Welcome tour** - A short guided tour on your first visit to the dashboard, and a quick tour of each main page.

### Improvements

- **Keyboard** - Move through the app with G then H, R, A or S; play, skip and mute a session with K, J, L and M; find the full list under Settings > Shortcuts.
- **Search** - Search your sessions by title from the dashboard, and re-run a recent search.
- **Offline** - A banner says when the network is gone; the settings, flags and fonts ship with the app.
- **Updates** - The desktop app looks for a signed update five seconds after it starts and offers it.

### Bug Fixes

- **Sign-in** - A request refused after a token refresh signs you out once, with a notice, instead of failing quietly.
- **Password** - A wrong current password is reported as such and never signs you out.

### Accessibility improvements

- **Focus** - Each page starts with the focus on its content, dialogs give the focus back where it was, and a skip link leads past the sidebar.

---

## v0.0.0 - December 15, 2026

### New Features

- **Desktop app** - One window with its own title bar, a single running copy, and \`talvane:\` links that open a session or finish a sign-in.
- **Accounts** - Sign up, sign in with a password or an e-mailed link, stay signed in when asked to, and sign out.
- **Local server** - A local server answers the app with its own data, so everything here works without the service's servers.
`
