import type { PendingSession } from '../../core/stores'
import { filterByTitle, formatTimeAgo, pageSlice, progressPercent } from './recovery/recoveryListRules'
import {
  baseNameOf,
  dottedExtension,
  fileKindLabel,
  formatClockDuration,
  isAcceptedUpload,
  storedFileName,
  withKnownType,
} from './upload/uploadRules'
import { supplementaryFilesOf } from './supplementary/supplementaryRules'

describe('upload page rules', () => {
  it.each([
    ['lecture.MP3', true, '.mp3'],
    ['talk.wav', true, '.wav'],
    ['clip.AVI', true, '.avi'],
    ['notes.txt', false, '.txt'],
    ['archive.mp3.zip', false, '.zip'],
    ['README', false, ''],
  ])('takes %j: %s (extension %j)', (name, accepted, extension) => {
    expect(isAcceptedUpload(name)).toBe(accepted)
    expect(dottedExtension(name)).toBe(extension)
  })

  it('names the upload after the field with the file’s own extension, or the file when the field is empty', () => {
    const file = new File(['x'], 'lecture.MP3', { type: 'audio/mpeg' })
    expect(baseNameOf(file.name)).toBe('lecture')
    expect(storedFileName('lecture', file)).toBe('lecture.MP3')
    expect(storedFileName('  Week 1  ', file)).toBe('Week 1.MP3')
    expect(storedFileName('   ', file)).toBe('lecture.MP3')
    expect(baseNameOf(`${'a'.repeat(60)}.pdf`)).toBe('a'.repeat(50))
    expect(baseNameOf('no-extension')).toBe('no-extension')
  })

  it('types a file the browser left untyped by its extension, and leaves a typed one alone', () => {
    const untyped = withKnownType(new File(['x'], 'talk.WAV', { type: '', lastModified: 5 }))
    expect([untyped.type, untyped.name, untyped.lastModified]).toEqual(['audio/wav', 'talk.WAV', 5])
    expect(withKnownType(new File(['x'], 'a.webm', { type: '' })).type).toBe('video/webm')
    const typed = new File(['x'], 'a.webm', { type: 'audio/webm' })
    expect(withKnownType(typed)).toBe(typed)
  })

  it.each([
    ['audio/mpeg', 'Audio'],
    ['video/mp4', 'Video'],
    ['application/pdf', 'PDF'],
    ['application/vnd.openxmlformats-officedocument.presentationml.presentation', 'Presentation'],
    ['application/msword', 'Document'],
    ['image/png', 'Image'],
    ['', 'File'],
  ])('calls %j a %s', (mime, label) => {
    expect(fileKindLabel(mime)).toBe(label)
  })

  it.each([
    [62, '1m 02s'],
    [59.9, '0m 59s'],
    [3723, '1h 02m 03s'],
    [10_800, '3h 00m 00s'],
  ])('writes %f seconds as %j', (seconds, text) => {
    expect(formatClockDuration(seconds)).toBe(text)
  })
})

describe('recovery list rules', () => {
  const entry = (title: string): PendingSession => ({
    recoveryId: title,
    type: 'file-upload',
    title,
    filename: 'a.pdf',
    mimeType: 'application/pdf',
    durationMs: null,
    blobSizeBytes: 1,
    createdAt: 0,
  })

  it('filters by the trimmed text in any letter case and pages what is left', () => {
    const sessions = [
      'Biology 1',
      'biology 2',
      'Chemistry',
      ...Array.from({ length: 20 }, (_, n) => `Bio extra ${n}`),
    ].map(entry)
    expect(filterByTitle(sessions, '  BIOLOGY ').map((s) => s.title)).toEqual(['Biology 1', 'biology 2'])
    expect(filterByTitle(sessions, '   ')).toHaveLength(23)
    const bio = filterByTitle(sessions, 'bio')
    expect(pageSlice(bio, 3, 10)).toMatchObject({ page: 3, totalPages: 3 })
    expect(pageSlice(bio, 3, 10).rows.map((s) => s.title)).toEqual(['Bio extra 18', 'Bio extra 19'])
    // A page past the end shows the last one; an empty list is one empty page.
    expect(pageSlice(bio, 9, 10).page).toBe(3)
    expect(pageSlice([], 2, 10)).toEqual({ rows: [], page: 1, totalPages: 1 })
  })

  it.each([
    [59_999, 'Just now'],
    [60_000, '1m ago'],
    [3_599_999, '59m ago'],
    [3_600_000, '1h ago'],
    [86_399_999, '23h ago'],
    [86_400_000, '1d ago'],
    [8 * 86_400_000, '8d ago'],
  ])('says %i ms ago is %j', (ago, text) => {
    expect(formatTimeAgo(1_000_000_000_000 - ago, 1_000_000_000_000)).toBe(text)
  })

  it('shows no percentage before the part count is known, and never more than 100', () => {
    expect(progressPercent(0, 0)).toBeNull()
    expect(progressPercent(1, 3)).toBe(33)
    expect(progressPercent(4, 3)).toBe(100)
  })

  it('lists neither the recording nor any other audio or video upload as supplementary', () => {
    const upload = (id: string, mimeType: string) => ({
      id,
      sessionId: 's',
      filename: id,
      mimeType,
      sizeBytes: 1,
      duration: null,
      status: 'complete',
      createdAt: '',
      updatedAt: '',
    })
    const listed = supplementaryFilesOf([
      upload('rec', 'audio/webm'),
      upload('screen', 'video/webm'),
      upload('slides', 'application/pdf'),
      upload('photo', 'image/jpeg'),
    ])
    expect(listed.map((u) => u.id)).toEqual(['slides', 'photo'])
  })
})
