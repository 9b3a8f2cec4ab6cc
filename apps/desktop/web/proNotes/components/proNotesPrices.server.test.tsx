import '../../uploads/testing/nodeBlobs'
import { render, screen } from '@testing-library/react'
import { describe, expect, it } from 'vitest'
import { createAccount, signInAs, withLocalServer, type LocalServer } from '../../test/localServer'
import { uploadRecording } from '../../uploads'
import { quoteProNotesOrder } from '../api/ordersApi'
import { ProNotesDialog } from './ProNotesDialog'

let server: LocalServer
withLocalServer((started) => (server = started))

// The local server's standard rates per hour: 30.00 usd, 24.00 gbp, 40.00 cad; a recording's
// length picks the total, which the server sends in hundredths of every currency.
describe('a price from the server as the order dialog shows it', () => {
  it.each([
    ['US', 2_398_800, '$19.99 USD'],
    ['US', 2_400_000, '$20 USD'],
    ['GB', 3_075_000, '£20.50 GBP'],
    ['CA', 45_000, 'CA$0.50 CAD'],
  ] as const)('an account in %s with a recording of %i ms pays %s', async (location, durationMs, shown) => {
    const account = await createAccount(server, 'Buyer', 'Person', location)
    await signInAs(server, account)
    const { uploadId } = await uploadRecording({
      localSessionId: crypto.randomUUID(),
      title: 'Lecture',
      audioBlob: new Blob([new Uint8Array(2048)], { type: 'audio/webm' }),
      durationMs,
    })
    render(
      <ProNotesDialog
        open
        onOpenChange={() => undefined}
        sessionTitle="Lecture"
        duration={durationMs}
        isOrganisationUser={false}
        organisationTurnaroundHours={null}
        onGetQuote={(turnaround) => quoteProNotesOrder(uploadId, turnaround)}
        onConfirmOrder={async () => undefined}
      />,
    )
    expect(await screen.findByText(shown)).toBeInTheDocument()
  })
})
