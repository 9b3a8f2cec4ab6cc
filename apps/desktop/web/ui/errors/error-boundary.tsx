import { Component, type ErrorInfo, type ReactNode } from 'react'
import { HouseIcon, RotateCcwIcon, TriangleAlertIcon } from 'lucide-react'
import { createLogger } from '../../core/logger'
import { i18nInstance } from '../../i18n'

const log = createLogger('ErrorBoundary')

export const defaultErrorTitle = 'Something went wrong'

export interface ErrorBoundaryProps {
  children?: ReactNode
  title?: string
  fallback?: (error: unknown, handleReset: () => void) => ReactNode
  onNavigateHome?: () => void
  /** A change discards a caught error: the children are drawn afresh (a new page under the same boundary). */
  resetKey?: unknown
}

interface ErrorBoundaryState {
  // Wrapped so that a thrown `null` or `undefined` still counts as a failure.
  caught: { error: unknown } | null
}

const buttonFocus =
  'focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-offset-1'

/** Keeps a failure while drawing one part of the window from blanking the rest. */
export class ErrorBoundary extends Component<ErrorBoundaryProps, ErrorBoundaryState> {
  override state: ErrorBoundaryState = { caught: null }

  static getDerivedStateFromError(error: unknown): ErrorBoundaryState {
    return { caught: { error } }
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    const message = error instanceof Error ? error.message : String(error)
    log.error(message, { error, componentStack: info.componentStack })
  }

  override componentDidUpdate(previous: ErrorBoundaryProps, previousState: ErrorBoundaryState): void {
    // Only an error shown before the change goes: one thrown by the new children themselves stays.
    if (previousState.caught !== null && !Object.is(previous.resetKey, this.props.resetKey)) this.handleReset()
  }

  handleReset = (): void => {
    this.setState({ caught: null })
  }

  handleGoHome = (): void => {
    this.setState({ caught: null })
    this.props.onNavigateHome?.()
  }

  override render(): ReactNode {
    const { caught } = this.state
    if (caught === null) return this.props.children
    if (this.props.fallback) return this.props.fallback(caught.error, this.handleReset)
    return (
      <div role="alert" className="flex flex-col items-center justify-center h-full p-8 text-center">
        <div className="rounded-2xl bg-destructive/10 p-4 mb-6">
          <TriangleAlertIcon className="size-10 text-destructive" aria-hidden="true" />
        </div>
        <h2 className="text-2xl font-semibold text-foreground mb-2">{this.props.title ?? defaultErrorTitle}</h2>
        <p className="text-sm text-muted-foreground max-w-md mb-2">{i18nInstance.t('common.unexpectedError')}</p>
        <div className="flex items-center gap-3">
          <button
            type="button"
            onClick={this.handleReset}
            className={`flex items-center gap-2 rounded-lg bg-primary text-primary-foreground px-5 py-2.5 text-sm font-medium hover:opacity-90 transition-opacity cursor-pointer ${buttonFocus}`}
          >
            <RotateCcwIcon className="size-4" aria-hidden="true" />
            {i18nInstance.t('common.tryAgain')}
          </button>
          {this.props.onNavigateHome && (
            <button
              type="button"
              onClick={this.handleGoHome}
              className={`flex items-center gap-2 rounded-lg border border-border bg-background px-5 py-2.5 text-sm font-medium hover:bg-accent transition-colors cursor-pointer ${buttonFocus}`}
            >
              <HouseIcon className="size-4" aria-hidden="true" />
              {i18nInstance.t('nav.goToDashboard')}
            </button>
          )}
        </div>
      </div>
    )
  }
}
