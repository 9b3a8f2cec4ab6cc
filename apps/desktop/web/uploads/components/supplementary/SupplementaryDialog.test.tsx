import { fireEvent, render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import type { Mock } from 'vitest'
import { Toaster } from 'sonner'
import { installLayoutStubs } from '../../../test/render'
import { setLogThreshold } from '../../../core/logger'
import type { UploadSummary } from '../../../core/records'
import { SupplementaryDialog, type SupplementaryDialogProps } from './SupplementaryDialog'

const upload = (id: string, mimeType: string): UploadSummary => ({
  id,
  sessionId: 'session-1',
  filename: `${id}.file`,
  mimeType,
  sizeBytes: 2048,
  duration: null,
  status: 'complete',
  createdAt: '2026-01-01T00:00:00Z',
  updatedAt: '2026-01-01T00:00:00Z',
})
const recording = upload('recording', 'audio/webm')
const handouts = (count: number) =>
  Array.from({ length: count }, (_, n) => upload(`handout-${n + 1}`, 'application/pdf'))

type Handlers = { [K in 'onUpload' | 'onDelete' | 'onDownload']: Mock<SupplementaryDialogProps[K]> }

function renderDialog(existingUploads: UploadSummary[], props: Partial<Handlers> = {}) {
  const handlers: Handlers = {
    onUpload: vi.fn<SupplementaryDialogProps['onUpload']>(async () => 'new-upload'),
    onDelete: vi.fn<SupplementaryDialogProps['onDelete']>(async () => {}),
    onDownload: vi.fn<SupplementaryDialogProps['onDownload']>(async () => 'http://127.0.0.1:1/nothing'),
    ...props,
  }
  render(
    <>
      <SupplementaryDialog
        open
        onOpenChange={() => {}}
        sessionId="session-1"
        sessionTitle="Week 3 lecture"
        existingUploads={existingUploads}
        {...handlers}
      />
      <Toaster />
    </>,
  )
  return handlers
}

const dropZone = () => screen.getByTestId('supplementary-drop-zone')
const drop = (...files: File[]) => fireEvent.drop(dropZone(), { dataTransfer: { files } })
const file = (name: string, type: string) => new File(['bytes'], name, { type })
const uploadedNames = (onUpload: Handlers['onUpload']) => onUpload.mock.calls.map(([, chosen]) => chosen.name)

beforeEach(() => {
  installLayoutStubs()
  setLogThreshold('silent')
})

describe('SupplementaryDialog', () => {
  it('lists neither the recording nor counts it, and stops a batch at the fifth file', async () => {
    const { onUpload } = renderDialog([recording, ...handouts(4)])
    const dialog = screen.getByRole('dialog', { name: 'Supplementary Materials' })
    expect(within(dialog).getByText('Week 3 lecture')).toBeInTheDocument()
    expect(within(dialog).getByText('Files (4/5)')).toBeInTheDocument()
    expect(within(dialog).getByText('1 slot remaining')).toBeInTheDocument()
    expect(within(dialog).queryByText('recording.file')).not.toBeInTheDocument()
    drop(file('a.png', 'image/png'), file('b.png', 'image/png'), file('c.png', 'image/png'))
    expect(await screen.findByText('Maximum of 5 supplementary files reached')).toBeInTheDocument()
    expect(await screen.findByText("'a.png' uploaded")).toBeInTheDocument()
    expect(uploadedNames(onUpload)).toEqual(['a.png'])
  })

  it('refuses audio and video but goes on with the rest of the batch', async () => {
    const { onUpload } = renderDialog([recording])
    drop(file('talk.mp4', 'video/mp4'), file('one.pdf', 'application/pdf'), file('two.pdf', 'application/pdf'))
    expect(
      await screen.findByText('Audio and video files cannot be added as supplementary materials'),
    ).toBeInTheDocument()
    await waitFor(() => expect(uploadedNames(onUpload)).toEqual(['one.pdf', 'two.pdf']))
    expect(onUpload.mock.calls[0]?.[0]).toBe('session-1')
  })

  it('at the limit is dimmed, offers no picker and ignores drops', async () => {
    const { onUpload } = renderDialog([recording, ...handouts(5)])
    expect(dropZone()).toHaveClass('cursor-not-allowed')
    expect(within(dropZone()).getByText('Maximum of 5 supplementary files reached')).toBeInTheDocument()
    expect(within(dropZone()).getByText('0 slots remaining')).toBeInTheDocument()
    expect(screen.queryByRole('button', { name: 'Choose file' })).not.toBeInTheDocument()
    drop(file('late.pdf', 'application/pdf'))
    expect(onUpload).not.toHaveBeenCalled()
  })

  it('shows the parts as they go and names a failed file', async () => {
    let finish: (value: unknown) => void = () => {}
    const onUpload = vi.fn<SupplementaryDialogProps['onUpload']>(async (_session, _file, onProgress) => {
      onProgress(1, 2)
      return new Promise((resolve) => (finish = resolve))
    })
    renderDialog([], { onUpload })
    const user = userEvent.setup({ delay: null })
    await user.upload(screen.getByLabelText('Select supplementary file'), file('notes.docx', 'application/msword'))
    expect(await within(dropZone()).findByRole('status')).toHaveTextContent('Uploading part 1 of 2')
    finish('done')
    expect(await screen.findByText("'notes.docx' uploaded")).toBeInTheDocument()
    onUpload.mockRejectedValueOnce(new Error('storage down'))
    await user.upload(screen.getByLabelText('Select supplementary file'), file('broken.pdf', 'application/pdf'))
    expect(await screen.findByText("Failed to upload 'broken.pdf'")).toBeInTheDocument()
    expect(within(dropZone()).getByRole('button', { name: 'Choose file' })).toBeEnabled()
  })

  it('uploads a photo that cannot be converted as it was chosen', async () => {
    const { onUpload } = renderDialog([])
    drop(file('IMG_0001.HEIC', 'image/heic'))
    // The decoder loads before it can refuse the bytes: slow on a busy machine.
    expect(await screen.findByText("'IMG_0001.HEIC' uploaded", undefined, { timeout: 110_000 })).toBeInTheDocument()
    expect(onUpload.mock.calls[0]?.[1].type).toBe('image/heic')
    await waitFor(() => expect(screen.queryByText('Converting iPhone photo...')).not.toBeInTheDocument())
  })

  it('deletes with a spinner and reports either outcome; a download without an address says so', async () => {
    const user = userEvent.setup({ delay: null })
    let finish: () => void = () => {}
    const onDelete = vi.fn<SupplementaryDialogProps['onDelete']>(
      () => new Promise<void>((resolve) => (finish = resolve)),
    )
    const onDownload = vi.fn<SupplementaryDialogProps['onDownload']>(async () => {
      throw new Error('This upload has no stored file yet.')
    })
    renderDialog(handouts(2), { onDelete, onDownload })
    const [firstDelete] = screen.getAllByRole('button', { name: 'Delete' })
    await user.click(firstDelete!)
    expect(firstDelete).toBeDisabled()
    expect(onDelete).toHaveBeenCalledWith('session-1', 'handout-1')
    finish()
    expect(await screen.findByText('File deleted')).toBeInTheDocument()
    await waitFor(() => expect(firstDelete).toBeEnabled())
    onDelete.mockRejectedValueOnce(new Error('gone'))
    await user.click(screen.getAllByRole('button', { name: 'Delete' })[1]!)
    expect(await screen.findByText('Could not delete file')).toBeInTheDocument()
    await user.click(screen.getAllByRole('button', { name: 'Download' })[0]!)
    expect(onDownload).toHaveBeenCalledWith('handout-1')
    expect(await screen.findByText('Could not download file')).toBeInTheDocument()
  })
})
