import { useTranslation } from 'react-i18next'
import { countryName } from '../../i18n'
import type { SignUpCountry } from '../pages/authSettings'

/** A country of the country list: its flag (a globe for "Other") and its name in the display language. */
export function CountryChoice({ country }: { country: SignUpCountry }) {
  const { t, i18n } = useTranslation()
  const name =
    country.code === 'OTHER' ? t('auth.countryOther') : countryName(country.code, i18n.language, country.name)
  return (
    <span className="flex items-center gap-2">
      {country.flagUrl === '' ? (
        <span aria-hidden>🌐</span>
      ) : (
        <img src={country.flagUrl} alt={t('auth.countryFlag', { country: name })} className="h-3.5 w-5 object-cover" />
      )}
      {name}
    </span>
  )
}
