import { render, screen, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { Toaster } from 'sonner'
import { describe, expect, it, vi } from 'vitest'
import { formatCompactDuration } from './compactDuration'
import { SessionDetailsPopover, type DetailsUpload, type SessionDetailsPopoverProps } from './SessionDetailsPopover'

describe('the compact duration', () => {
  it.each([
    [0, null],
    [null, null],
    [59_999, '59s'],
    [60_000, '1m 0s'],
    [3_599_999, '59m 59s'],
    [3_600_000, '1h 0m'],
    [5_430_000, '1h 30m'],
  ])('%s ms → %s', (ms, text) => {
    expect(formatCompactDuration(ms)).toBe(text)
  })
})

const upload = (id: string, overrides: Partial<DetailsUpload> = {}): DetailsUpload => ({
  id,
  type: 'qv-supplementary',
  mimeType: 'application/pdf',
  status: 'completed',
  duration: null,
  createdAt: '2026-03-04T10:00:00.000Z',
  title: `Handout ${id}`,
  fileSize: 2048,
  ...overrides,
})
const recording = upload('media', { type: 'qv-desktop-recording', mimeType: 'video/webm', title: null })

async function openDetails(overrides: Partial<SessionDetailsPopoverProps> = {}) {
  const props: SessionDetailsPopoverProps = {
    createdAt: '2026-03-01T09:00:00.000Z',
    updatedAt: null,
    duration: 5_430_000,
    speakerCount: 2,
    uploads: [recording, upload('a'), upload('b')],
    onOpenSupplementaryDialog: vi.fn(),
    onDeleteSupplementary: vi.fn().mockResolvedValue(undefined),
    onDownloadSupplementary: vi.fn().mockResolvedValue('http://127.0.0.1/file'),
    ...overrides,
  }
  render(
    <>
      <SessionDetailsPopover {...props} />
      <Toaster />
    </>,
  )
  await userEvent.click(screen.getByTestId('session-details-trigger'))
  return { props, details: await screen.findByTestId('session-details') }
}
const row = (details: HTMLElement, label: string) => within(details).getByText(label).nextElementSibling?.textContent

describe('the session details popover', () => {
  it('names a desktop recording of type video/webm a video, with its length, speakers and file count', async () => {
    const { details } = await openDetails()
    expect(within(details).getByRole('heading', { name: 'Session Details' })).toBeInTheDocument()
    expect(row(details, 'Session type')).toBe('Video')
    expect(row(details, 'Duration')).toBe('1h 30m')
    expect(row(details, 'Speakers')).toBe('2 identified')
    expect(within(details).queryByText('Last modified')).toBeNull()
    expect(within(details).getByText('Supplementary Materials (2/5)')).toBeInTheDocument()
  })

  it('calls a session without media a recording and leaves out empty rows', async () => {
    const { details } = await openDetails({ uploads: [], duration: 0, speakerCount: null })
    expect(row(details, 'Session type')).toBe('Recording')
    expect(within(details).queryByText('Duration')).toBeNull()
    expect(within(details).queryByText('Speakers')).toBeNull()
    expect(within(details).getByText('Supplementary Materials (0/5)')).toBeInTheDocument()
  })

  it('runs two deletions at once; a failing one says so and leaves the other running', async () => {
    let finishB: () => void = () => {}
    const onDeleteSupplementary = vi.fn((id: string) =>
      id === 'a' ? Promise.reject(new Error('gone wrong')) : new Promise<void>((resolve) => (finishB = resolve)),
    )
    vi.spyOn(console, 'warn').mockImplementation(() => {})
    const { details } = await openDetails({ onDeleteSupplementary })
    const deleteOf = (id: string) =>
      within(details.querySelector(`[data-upload-id="${id}"]`) as HTMLElement).getByRole('button', { name: 'Delete' })
    await userEvent.click(deleteOf('b'))
    expect(deleteOf('b')).toBeDisabled()
    await userEvent.click(deleteOf('a'))
    expect(await screen.findByText('Could not delete file')).toBeInTheDocument()
    expect(deleteOf('a')).toBeEnabled()
    expect(deleteOf('b')).toBeDisabled()
    finishB()
    expect(await screen.findByText('File deleted')).toBeInTheDocument()
    expect(deleteOf('b')).toBeEnabled()
  })

  it('hides upload and delete when asked, keeping the download', async () => {
    const { details } = await openDetails({ hideSupplementaryActions: true })
    expect(within(details).queryByRole('button', { name: 'Upload' })).toBeNull()
    expect(within(details).queryByRole('button', { name: 'Delete' })).toBeNull()
    expect(within(details).getAllByRole('button', { name: 'Download' })).toHaveLength(2)
  })

  it('reports a download that fails', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {})
    const { details } = await openDetails({ onDownloadSupplementary: vi.fn().mockRejectedValue(new Error('expired')) })
    await userEvent.click(within(details).getAllByRole('button', { name: 'Download' })[0]!)
    expect(await screen.findByText('Could not download file')).toBeInTheDocument()
  })
})
