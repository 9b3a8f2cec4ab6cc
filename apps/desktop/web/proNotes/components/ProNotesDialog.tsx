import { CheckCircle2Icon, CheckIcon, LoaderCircleIcon, NotebookPenIcon, TriangleAlertIcon } from 'lucide-react'
import { useEffect, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { createLogger } from '../../core/logger'
import { ConfirmDialog, cn, formatDuration, formatPrice } from '../../ui'
import { organisationTurnaround, type ProNotesQuote, type Turnaround } from '../api/ordersApi'

const log = createLogger('ProNotesDialog')
/** Orders at or below this many hundredths of their currency are raised to it. */
export const minimumOrderAmount = 50

export interface ProNotesDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  sessionTitle: string
  /** The recording's length in milliseconds. */
  duration: number | null
  isOrganisationUser: boolean
  organisationTurnaroundHours: number | null
  /** The price for a turnaround; nothing is ordered. */
  onGetQuote: (turnaround: Turnaround) => Promise<ProNotesQuote>
  /** Places the order for the turnaround. */
  onConfirmOrder: (turnaround: Turnaround) => Promise<void>
}

export function ProNotesDialog({
  open,
  onOpenChange,
  sessionTitle,
  duration,
  isOrganisationUser,
  organisationTurnaroundHours,
  onGetQuote,
  onConfirmOrder,
}: ProNotesDialogProps) {
  const { t } = useTranslation()
  const fixedTurnaround = organisationTurnaround(isOrganisationUser, organisationTurnaroundHours)
  const initialTurnaround = fixedTurnaround ?? '48hours'
  const [turnaround, setTurnaround] = useState<Turnaround>(initialTurnaround)
  const [quote, setQuote] = useState<ProNotesQuote | null>(null)
  const [loading, setLoading] = useState(false)
  const [confirming, setConfirming] = useState(false)
  const [placed, setPlaced] = useState(false)
  const busy = loading || confirming
  // Each quote request is numbered; an answer for an older one is dropped.
  const quoteRequest = useRef(0)

  const fetchQuote = (wanted: Turnaround) => {
    const request = ++quoteRequest.current
    setLoading(true)
    setQuote(null)
    onGetQuote(wanted)
      .then((answer) => {
        if (request === quoteRequest.current) setQuote(answer)
      })
      .catch((error: unknown) => log.error('Failed to get pro notes quote', error))
      .finally(() => {
        if (request === quoteRequest.current) setLoading(false)
      })
  }

  const wasOpen = useRef(false)
  useEffect(() => {
    if (open && !wasOpen.current && !isOrganisationUser) fetchQuote(initialTurnaround)
    if (!open && wasOpen.current) {
      quoteRequest.current += 1
      setPlaced(false)
      setQuote(null)
      setLoading(false)
      setTurnaround(initialTurnaround)
    }
    wasOpen.current = open
    // Only the change of `open` starts or clears a quote.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [open])

  const chooseTurnaround = (wanted: Turnaround) => {
    if (fixedTurnaround !== null || wanted === turnaround || busy) return
    setTurnaround(wanted)
    if (!isOrganisationUser) fetchQuote(wanted)
  }

  const confirm = async () => {
    if (isOrganisationUser) setLoading(true)
    else setConfirming(true)
    try {
      await onConfirmOrder(turnaround)
      setPlaced(true)
    } catch (error) {
      log.error(
        isOrganisationUser
          ? 'Failed to place organisation pro notes order'
          : 'Failed to confirm personal pro notes order',
        error,
      )
    } finally {
      setLoading(false)
      setConfirming(false)
    }
  }

  const deliveryLine = t(turnaround === '24hours' ? 'proNotes.deliveredWithin24' : 'proNotes.deliveredWithin48')

  if (placed) {
    return (
      <ConfirmDialog
        open={open}
        onOpenChange={onOpenChange}
        icon={CheckIcon}
        title={t('proNotes.orderPlaced')}
        description={deliveryLine}
        cancelLabel={null}
        confirmLabel={t('common.close')}
        onConfirm={() => onOpenChange(false)}
      />
    )
  }

  const turnaroundButton = (value: Turnaround, hours: string, caption: string) => {
    const fixedAway = fixedTurnaround !== null && fixedTurnaround !== value
    return (
      <button
        type="button"
        aria-pressed={turnaround === value}
        disabled={fixedAway || busy}
        onClick={() => chooseTurnaround(value)}
        className={cn(
          'flex-1 rounded-lg border p-3 text-center',
          turnaround === value ? 'border-primary bg-primary/10' : 'border-border',
          fixedAway && 'opacity-30',
        )}
      >
        <span className="block text-lg font-semibold">
          {hours}
          {t('proNotes.hours')}
        </span>
        <span className="block text-xs text-muted-foreground">{caption}</span>
      </button>
    )
  }

  let priceArea
  if (isOrganisationUser) {
    priceArea = (
      <div className="flex gap-3 rounded-lg border border-status-success/40 bg-status-success/10 p-3">
        <CheckCircle2Icon className="size-5 shrink-0 text-status-success" aria-hidden />
        <div>
          <p className="font-medium">{t('proNotes.paidByOrganisation')}</p>
          <p className="text-sm text-muted-foreground">{t('proNotes.paidByOrganisationDescription')}</p>
        </div>
      </div>
    )
  } else if (quote) {
    const showCost = Boolean(quote.unitAmount) && Boolean(duration)
    priceArea = (
      <div className="space-y-3">
        {quote.totalAmount <= minimumOrderAmount && (
          <div className="flex gap-2 rounded-lg border border-status-warning/40 bg-status-warning/10 p-3 text-sm">
            <TriangleAlertIcon className="size-4 shrink-0" aria-hidden />
            <span>{t('proNotes.minimumOrderNotice', { amount: formatPrice(minimumOrderAmount, quote.currency) })}</span>
          </div>
        )}
        <div className="space-y-1 rounded-lg border p-3 text-sm">
          {showCost && (
            <p className="flex justify-between">
              <span>{t('proNotes.cost')}</span>
              <span>
                {formatPrice(quote.unitAmount ?? 0, quote.currency)}
                {t('proNotes.perHour')} × {formatDuration(duration ?? 0)}
              </span>
            </p>
          )}
          <p className="flex justify-between font-medium">
            <span>{t('proNotes.subtotal')}</span>
            <span>
              {formatPrice(quote.totalAmount, quote.currency)} {quote.currency.toUpperCase()}
            </span>
          </p>
        </div>
      </div>
    )
  } else if (loading) {
    priceArea = (
      <div role="status" aria-live="polite" className="flex justify-center p-3">
        <LoaderCircleIcon className="size-6 animate-spin" aria-hidden />
        <span className="sr-only">{t('common.loading')}</span>
      </div>
    )
  } else {
    priceArea = <p className="text-sm text-muted-foreground">{t('proNotes.paymentNotice')}</p>
  }

  return (
    <ConfirmDialog
      open={open}
      onOpenChange={(next) => {
        if (!busy) onOpenChange(next)
      }}
      icon={NotebookPenIcon}
      title={t('proNotes.orderTitle')}
      description={t('proNotes.orderDescription')}
      maxWidth="sm:max-w-lg"
      confirmLabel={isOrganisationUser ? t('proNotes.placeOrder') : t('proNotes.confirmAndPay')}
      onConfirm={() => void confirm()}
      confirmDisabled={!isOrganisationUser && quote === null}
      loading={busy}
      loadingLabel={t('proNotes.placing')}
    >
      <div className="space-y-4">
        <div className="rounded-lg border p-3">
          <p className="truncate font-medium">{sessionTitle}</p>
          {Boolean(duration) && <p className="text-sm text-muted-foreground">{formatDuration(duration ?? 0)}</p>}
          <ul className="mt-2 list-disc pl-5 text-sm">
            <li>{t('proNotes.featureProNotes')}</li>
            <li>{deliveryLine}</li>
          </ul>
        </div>
        <div>
          <p className="mb-2 text-sm font-medium">
            {t('proNotes.turnaround')}
            {fixedTurnaround !== null && ` (${t('proNotes.setByOrganisation')})`}
          </p>
          <div className="flex gap-3">
            {turnaroundButton('48hours', '48 ', t('proNotes.standard'))}
            {turnaroundButton('24hours', '24 ', t('proNotes.express'))}
          </div>
        </div>
        {priceArea}
      </div>
    </ConfirmDialog>
  )
}
