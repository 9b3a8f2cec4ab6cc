import { render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { Toaster } from 'sonner'
import type { Mock } from 'vitest'
import { installLayoutStubs } from '../../../test/render'
import { setLogThreshold } from '../../../core/logger'
import { UploadView, type UploadViewProps } from './UploadView'

// Media lengths are read by a real media element: the journey in Chromium covers audio and
// video; here the view's paths that need none.
type Handlers = { [K in keyof UploadViewProps]: Mock<UploadViewProps[K]> }

function renderView(props: Partial<Handlers> = {}) {
  const handlers: Handlers = {
    onUpload: vi.fn<UploadViewProps['onUpload']>(async () => 'upload-1'),
    onPollTranscription: vi.fn<UploadViewProps['onPollTranscription']>(),
    onComplete: vi.fn<UploadViewProps['onComplete']>(),
    onNavigateHome: vi.fn<UploadViewProps['onNavigateHome']>(),
    ...props,
  }
  render(
    <>
      <UploadView {...handlers} />
      <Toaster />
    </>,
  )
  return handlers
}

const picker = () => screen.getByLabelText('Select file to upload')
const naming = () => screen.getByRole('dialog', { name: 'Upload Session' })
const pdf = (name: string) => new File(['%PDF-1.4'], name, { type: 'application/pdf' })

beforeEach(() => {
  installLayoutStubs()
  setLogThreshold('silent')
})

describe('UploadView', () => {
  it('uploads a PDF under the name typed, without a length or the transcription dialog', async () => {
    const user = userEvent.setup({ delay: null })
    const { onUpload, onComplete, onPollTranscription } = renderView()
    await user.upload(picker(), pdf(`${'n'.repeat(60)}.PDF`))
    expect(within(naming()).getByText('PDF · .pdf · 8 B')).toBeInTheDocument()
    expect(within(naming()).getByLabelText('File name')).toHaveValue('n'.repeat(50))
    expect(within(naming()).getByRole('button', { name: 'Upload' })).toBeDisabled()
    await user.clear(within(naming()).getByLabelText('File name'))
    await user.type(within(naming()).getByLabelText('File name'), ' Handout ')
    await user.type(within(naming()).getByLabelText('Session title'), '  Week 2  ')
    expect(within(naming()).getByText('10 / 50 characters')).toBeInTheDocument()
    await user.click(within(naming()).getByRole('button', { name: 'Upload' }))
    await waitFor(() => expect(onComplete).toHaveBeenCalled())
    const [file, title, filename, durationMs] = onUpload.mock.calls[0]!
    expect([file.name, title, filename, durationMs]).toEqual([`${'n'.repeat(60)}.PDF`, 'Week 2', 'Handout.PDF', null])
    expect(onPollTranscription).not.toHaveBeenCalled()
  })

  it('names a media file that gives no length in time unreadable, sends nothing, and lets it be chosen again', async () => {
    // The test's media elements never load: the file stands for one whose metadata never comes.
    vi.useFakeTimers({ shouldAdvanceTime: true })
    try {
      const user = userEvent.setup({ delay: null, advanceTimers: vi.advanceTimersByTime })
      const { onUpload } = renderView()
      await user.upload(picker(), new File(['ID3'], 'lecture.mp3', { type: 'audio/mpeg' }))
      await user.type(within(naming()).getByLabelText('Session title'), 'Week 3')
      await user.click(within(naming()).getByRole('button', { name: 'Upload' }))
      await vi.advanceTimersByTimeAsync(20_000)
      await waitFor(() =>
        expect(within(naming()).getAllByText(/This file could not be read/).length).toBeGreaterThan(0),
      )
      expect(screen.queryByRole('dialog', { name: 'Hang tight!' })).not.toBeInTheDocument()
      expect(onUpload).not.toHaveBeenCalled()
      expect(within(naming()).getByRole('button', { name: 'Upload' })).toBeEnabled()
    } finally {
      vi.useRealTimers()
    }
  })

  it('refuses an unsupported extension with the line naming it, and opens no dialog', async () => {
    const user = userEvent.setup({ delay: null, applyAccept: false })
    renderView()
    await user.upload(picker(), new File(['x'], 'Notes.TXT', { type: 'text/plain' }))
    expect(screen.getByRole('alert')).toHaveTextContent(
      "Unsupported file type '.txt'. Supported formats: MP3, WAV, M4A, PDF, MP4, WEBM, and AVI",
    )
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument()
  })

  it('brings the naming dialog back with its fields and the error line when the upload throws', async () => {
    const user = userEvent.setup({ delay: null })
    const onUpload = vi.fn<UploadViewProps['onUpload']>(async () => {
      throw new Error('server down')
    })
    const { onComplete } = renderView({ onUpload })
    await user.upload(picker(), pdf('slides.pdf'))
    await user.type(within(naming()).getByLabelText('Session title'), 'Week 3')
    await user.click(within(naming()).getByRole('button', { name: 'Upload' }))
    expect(
      await within(await screen.findByRole('dialog', { name: 'Upload Session' })).findByRole('alert'),
    ).toHaveTextContent('Upload failed. Please try again.')
    expect(within(naming()).getByLabelText('Session title')).toHaveValue('Week 3')
    expect(onComplete).not.toHaveBeenCalled()
    // Closing empties the choice; the same file may be chosen again.
    await user.click(within(naming()).getByRole('button', { name: 'Cancel' }))
    await waitFor(() => expect(screen.queryByRole('dialog')).not.toBeInTheDocument())
    await user.upload(picker(), pdf('slides.pdf'))
    expect(within(naming()).getByLabelText('Session title')).toHaveValue('')
  })

  it('shows the parts while it uploads and finalising once they are all sent', async () => {
    const user = userEvent.setup({ delay: null })
    let report: (done: number, total: number) => void = () => {}
    let finish: (id: string | null) => void = () => {}
    const onUpload = vi.fn<UploadViewProps['onUpload']>((_file, _title, _name, _duration, onProgress) => {
      report = onProgress
      return new Promise((resolve) => (finish = resolve))
    })
    const { onComplete } = renderView({ onUpload })
    await user.upload(picker(), pdf('a.pdf'))
    await user.type(within(naming()).getByLabelText('Session title'), 'Big')
    await user.click(within(naming()).getByRole('button', { name: 'Upload' }))
    const progress = await screen.findByRole('dialog', { name: 'Hang tight!' })
    expect(within(progress).getByText('Your file is uploading. Keep the app open for a moment.')).toBeInTheDocument()
    report(1, 3)
    expect(await within(progress).findByText('Uploading part 1 of 3')).toBeInTheDocument()
    report(3, 3)
    expect(await within(progress).findByText('Finalizing...')).toBeInTheDocument()
    finish(null)
    await waitFor(() => expect(onComplete).toHaveBeenCalled())
  })
})
