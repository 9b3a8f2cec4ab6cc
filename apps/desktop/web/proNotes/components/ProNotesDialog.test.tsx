import { render, screen, waitFor } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { describe, expect, it, vi } from 'vitest'
import type { ProNotesQuote, Turnaround } from '../api/ordersApi'
import { ProNotesDialog, type ProNotesDialogProps } from './ProNotesDialog'

function setup(overrides: Partial<ProNotesDialogProps> = {}) {
  const props: ProNotesDialogProps = {
    open: true,
    onOpenChange: vi.fn(),
    sessionTitle: 'Cell biology',
    duration: 90 * 60_000,
    isOrganisationUser: false,
    organisationTurnaroundHours: null,
    onGetQuote: vi.fn(async (turnaround: Turnaround): Promise<ProNotesQuote> => ({
      totalAmount: turnaround === '24hours' ? 3000 : 1500,
      unitAmount: turnaround === '24hours' ? 2000 : 1000,
      currency: 'usd',
    })),
    onConfirmOrder: vi.fn(async () => undefined),
    ...overrides,
  }
  const view = render(<ProNotesDialog {...props} />)
  return { props, view, user: userEvent.setup({ delay: null }) }
}

describe('ProNotesDialog', () => {
  it('fetches a price on opening and again when the turnaround changes', async () => {
    const { props, user } = setup()
    expect(screen.getByRole('status')).toHaveTextContent('Loading...')
    expect(await screen.findByText('$15 USD')).toBeInTheDocument()
    expect(screen.getByText(/\$10 per hour × 01:30:00/)).toBeInTheDocument()
    await user.click(screen.getByRole('button', { name: /24 hours/ }))
    expect(await screen.findByText('$30 USD')).toBeInTheDocument()
    expect(props.onGetQuote).toHaveBeenLastCalledWith('24hours')
    expect(screen.getByText('Delivered within 24 hours')).toBeInTheDocument()

    await user.click(screen.getByRole('button', { name: 'Confirm & Pay' }))
    expect(await screen.findByText('Order placed!')).toBeInTheDocument()
    expect(props.onConfirmOrder).toHaveBeenCalledWith('24hours')
  })

  it('warns of the minimum below fifty hundredths and shows only the subtotal without a unit price', async () => {
    setup({ onGetQuote: async () => ({ totalAmount: 40, currency: 'usd' }) })
    expect(await screen.findByText(/The minimum order amount is \$0.50/)).toBeInTheDocument()
    expect(screen.getByText('$0.40 USD')).toBeInTheDocument()
    expect(screen.queryByText('Cost')).toBeNull()
  })

  it.each([
    [12, '24', '48'],
    [36, '48', '24'],
  ])('an organisation turnaround of %i hours fixes %s hours', (hours, chosen, other) => {
    setup({ isOrganisationUser: true, organisationTurnaroundHours: hours })
    expect(screen.getByRole('button', { name: new RegExp(`${chosen} hours`) })).toHaveAttribute('aria-pressed', 'true')
    expect(screen.getByRole('button', { name: new RegExp(`${other} hours`) })).toBeDisabled()
    expect(screen.getByText(/set by your organization/)).toBeInTheDocument()
    expect(screen.getByText('Paid by Organization')).toBeInTheDocument()
  })

  it('lets an organisation user place the order without a price', async () => {
    const { props, user } = setup({ isOrganisationUser: true, organisationTurnaroundHours: 0 })
    expect(props.onGetQuote).not.toHaveBeenCalled()
    expect(screen.getByRole('button', { name: /48 hours/ })).toHaveAttribute('aria-pressed', 'true')
    await user.click(screen.getByRole('button', { name: 'Place Order' }))
    expect(await screen.findByText('Order placed!')).toBeInTheDocument()
    expect(props.onConfirmOrder).toHaveBeenCalledWith('48hours')
  })

  it('keeps Confirm & Pay off without a price and ignores closing while placing', async () => {
    let finish: () => void = () => undefined
    const { props, user } = setup({
      onConfirmOrder: () => new Promise<void>((resolve) => (finish = resolve)),
    })
    await screen.findByText('$15 USD')
    await user.click(screen.getByRole('button', { name: 'Confirm & Pay' }))
    expect(await screen.findByText('Placing order...')).toBeInTheDocument()
    await user.keyboard('{Escape}')
    expect(props.onOpenChange).not.toHaveBeenCalled()
    finish()
    expect(await screen.findByText('Order placed!')).toBeInTheDocument()
  })

  it('stays without a price after a failed quote, and starts afresh when reopened', async () => {
    const onGetQuote = vi
      .fn()
      .mockRejectedValueOnce(new Error('offline'))
      .mockResolvedValue({ totalAmount: 900, currency: 'gbp' })
    const { props, view } = setup({ onGetQuote })
    await waitFor(() => expect(screen.getByText(/You will be charged after placing the order/)).toBeInTheDocument())
    expect(screen.getByRole('button', { name: 'Confirm & Pay' })).toBeDisabled()
    view.rerender(<ProNotesDialog {...props} onGetQuote={onGetQuote} open={false} />)
    view.rerender(<ProNotesDialog {...props} onGetQuote={onGetQuote} open />)
    expect(await screen.findByText('£9 GBP')).toBeInTheDocument()
  })
})
