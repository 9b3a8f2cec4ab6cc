// The template download in the desktop host: the native save dialog, then a write to the chosen path.
import { render, screen, waitFor } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import type { ComponentType } from 'react'
import { Toaster } from 'sonner'
import { installFakeHostBridge, type FakeHostBridge } from '../../core/host/testing/fakeHostBridge'
import { setLogThreshold } from '../../core/logger'
import type { BulkInviteDialogProps } from './BulkInviteDialog'

let bridge: FakeHostBridge
let BulkInviteDialog: ComponentType<BulkInviteDialogProps>

beforeAll(async () => {
  // Before the app's modules load, as the host does, so they see the desktop.
  bridge = installFakeHostBridge()
  ;({ BulkInviteDialog } = await import('./BulkInviteDialog'))
  // Loaded once here, so that each case waits only for its own save.
  await (await import('./loadExcel')).loadExcel()
})
afterAll(() => bridge.uninstall())
beforeEach(() => {
  setLogThreshold('silent')
  bridge.calls.length = 0
  bridge.writtenFiles.clear()
  bridge.failures.clear()
})

async function downloadTemplate() {
  render(
    <>
      <BulkInviteDialog
        open
        onOpenChange={() => {}}
        onInvite={async () => ({ results: [] })}
        onStudentsAdded={() => {}}
      />
      <Toaster />
    </>,
  )
  await userEvent.click(screen.getByRole('button', { name: 'Download template' }))
}

const saveDialogCalls = () => bridge.calls.filter((call) => call.command === 'plugin:dialog|save')

it('offers the template in the save dialog and writes it where the person chose', async () => {
  const chosen = '/home/ada/Documents/QV_BulkInvite_Template.xlsx'
  bridge.saveAnswers.push(chosen)
  await downloadTemplate()
  await waitFor(() => expect(bridge.writtenFiles.has(chosen)).toBe(true))
  expect(saveDialogCalls()[0]?.args).toEqual({
    options: { defaultPath: 'QV_BulkInvite_Template.xlsx', filters: [{ name: 'XLSX', extensions: ['xlsx'] }] },
  })
  // A zip archive, as every xlsx workbook is.
  expect(atob(bridge.writtenFiles.get(chosen) ?? '').slice(0, 2)).toBe('PK')
})

it('takes a cancelled save dialog as no failure', async () => {
  bridge.saveAnswers.push(null)
  await downloadTemplate()
  await waitFor(() => expect(saveDialogCalls()).toHaveLength(1))
  expect(bridge.writtenFiles.size).toBe(0)
  expect(screen.queryByText("Couldn't download the template. Please try again.")).toBeNull()
})

it.each([
  ['a write the host refuses', 'plugin:fs|write_file', "Couldn't save there — try Downloads, Documents, or Desktop."],
  ['a save dialog that fails', 'plugin:dialog|save', "Couldn't download the template. Please try again."],
])('says so after %s', async (_, command, toast) => {
  bridge.saveAnswers.push('/etc/QV_BulkInvite_Template.xlsx')
  bridge.failures.set(command, 'forbidden path: /etc/QV_BulkInvite_Template.xlsx')
  await downloadTemplate()
  expect(await screen.findByText(toast)).toBeInTheDocument()
})
