import { Search } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { BackButton, Input } from '../../ui'
import { ViewToggle, type ListView } from '../../sessions'

export interface ListPageHeaderProps {
  title: string
  onBack: () => void
  view: ListView
  onViewChange: (view: ListView) => void
  query: string
  onQueryChange: (query: string) => void
  searchPlaceholder: string
  searchLabel: string
}

/** The head of a full-page list: back, the title (hidden on narrow screens), the view switch and the search. */
export function ListPageHeader({
  title,
  onBack,
  view,
  onViewChange,
  query,
  onQueryChange,
  searchPlaceholder,
  searchLabel,
}: ListPageHeaderProps) {
  const { t } = useTranslation()
  return (
    <header className="mb-4 flex flex-wrap items-center gap-3">
      <BackButton label={t('common.back')} onClick={onBack} />
      <h1 className="hidden truncate font-heading text-2xl font-medium sm:block">{title}</h1>
      <div className="ml-auto flex items-center gap-2">
        <ViewToggle view={view} onViewChange={onViewChange} />
        <div className="relative">
          <Search
            className="pointer-events-none absolute top-1/2 left-2.5 h-4 w-4 -translate-y-1/2 text-muted-foreground"
            aria-hidden="true"
          />
          <Input
            type="search"
            value={query}
            placeholder={searchPlaceholder}
            aria-label={searchLabel}
            className="w-48 pl-8 sm:w-64"
            onChange={(event) => onQueryChange(event.target.value)}
          />
        </div>
      </div>
    </header>
  )
}
