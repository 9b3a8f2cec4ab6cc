// A supplementary file saved in the desktop host: fetched from its stored address on the
// local server, offered in the native save dialog, written where the person chose.
import '../../testing/nodeBlobs'
import { render, screen, waitFor } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import type { ComponentType } from 'react'
import { Toaster } from 'sonner'
import { installFakeHostBridge, type FakeHostBridge } from '../../../core/host/testing/fakeHostBridge'
import { setLogThreshold } from '../../../core/logger'
import type { UploadSummary } from '../../../core/records'
import type { LocalServer } from '../../../test/localServer'
import type { SupplementaryDialogProps } from './SupplementaryDialog'

let bridge: FakeHostBridge
let SupplementaryDialog: ComponentType<SupplementaryDialogProps>
let uploads: typeof import('../../index')
let server: LocalServer
let handout: UploadSummary

beforeAll(async () => {
  // Before the app's modules load, as the host does, so they see the desktop.
  bridge = installFakeHostBridge()
  ;({ SupplementaryDialog } = await import('./SupplementaryDialog'))
  uploads = await import('../../index')
  const { signInNewAccount, startLocalServer } = await import('../../../test/localServer')
  server = await startLocalServer()
  await signInNewAccount(server, 'Saver')
  const { sessionId } = await uploads.uploadRecording({
    localSessionId: crypto.randomUUID(),
    title: 'Week 4',
    audioBlob: new Blob(['a']),
    durationMs: 1,
  })
  const id = await uploads.uploadSupplementary({
    sessionId,
    file: new File(['%PDF-1.4 handout'], 'Handout: week 4.pdf', { type: 'application/pdf' }),
  })
  handout = {
    id,
    sessionId,
    filename: 'Handout: week 4.pdf',
    mimeType: 'application/pdf',
    sizeBytes: 16,
    duration: null,
    status: 'complete',
    createdAt: '',
    updatedAt: '',
  }
})
afterAll(async () => {
  bridge.uninstall()
  await server?.stop()
})
beforeEach(() => {
  setLogThreshold('silent')
  bridge.calls.length = 0
  bridge.writtenFiles.clear()
  bridge.failures.clear()
})

async function download() {
  render(
    <>
      <SupplementaryDialog
        open
        onOpenChange={() => {}}
        sessionId={handout.sessionId}
        sessionTitle="Week 4"
        existingUploads={[handout]}
        onUpload={async () => {}}
        onDelete={async () => {}}
        onDownload={uploads.getUploadPresignedUrl}
      />
      <Toaster />
    </>,
  )
  await userEvent.click(screen.getByRole('button', { name: 'Download' }))
}

it('saves the stored bytes under a name the file system takes', async () => {
  const chosen = '/home/ada/Downloads/Handout- week 4.pdf'
  bridge.saveAnswers.push(chosen)
  await download()
  await waitFor(() => expect(bridge.writtenFiles.has(chosen)).toBe(true))
  expect(bridge.calls.find((call) => call.command === 'plugin:dialog|save')?.args).toMatchObject({
    options: { defaultPath: 'Handout- week 4.pdf' },
  })
  expect(atob(bridge.writtenFiles.get(chosen) ?? '')).toBe('%PDF-1.4 handout')
})

it('says where it could not save', async () => {
  bridge.saveAnswers.push('/etc/handout.pdf')
  bridge.failures.set('plugin:fs|write_file', 'forbidden path: /etc/handout.pdf')
  await download()
  expect(await screen.findByText("Couldn't save there — try Downloads, Documents, or Desktop.")).toBeInTheDocument()
})
